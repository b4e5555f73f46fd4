#include "main/Untnocturo.h"
namespace nocturo {
void Tfrmnocturo::RBClick() {}
void Tfrmnocturo::ScrChange(const std::string&) {}
}  // namespace nocturo
