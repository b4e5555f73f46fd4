#include "main/Untnocturo.h"
namespace nocturo {
void Tfrmnocturo::MInowClick() {}
void Tfrmnocturo::popClick(ui::MenuItem&) {}
void Tfrmnocturo::popwakeClick(ui::MenuItem&) {}
void Tfrmnocturo::DTPDateChange() {}
void Tfrmnocturo::DTPTimeChange() {}
void Tfrmnocturo::DTPWakeDateChange() {}
void Tfrmnocturo::DTPWakeTimeChange() {}
}  // namespace nocturo
