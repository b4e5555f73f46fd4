#include "main/Untnocturo.h"
namespace nocturo {
void Tfrmnocturo::BtnOKClick() {}
void Tfrmnocturo::Timer1Timer() {}
bool Tfrmnocturo::CountDown(std::int32_t) { return false; }
void Tfrmnocturo::FormCloseQuery(bool& canClose) { canClose = true; }
}  // namespace nocturo
