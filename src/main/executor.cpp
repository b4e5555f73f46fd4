#include "main/Untnocturo.h"
namespace nocturo {
void Tfrmnocturo::shutdown() {}
void Tfrmnocturo::expkill() {}
}  // namespace nocturo
