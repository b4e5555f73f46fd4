// What std::terminate does in nocturo.exe: end the process at once.
//
// libstdc++'s default handler names the uncaught exception's type on
// standard error, and for that it links in its whole C++ name demangler and
// the C library's formatted printing with floating point: 70 KB of the
// stripped exe, for a message that a windowed program without a console
// never shows. Defining the handler here keeps that code out of the static
// link. Errors still reach the user as before: the form layer and the entry
// catch every exception and show it in a box; only an exception that gets
// past all of them, or leaves a noexcept function, ends here, as it always
// did, in abort().
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
