// The emulated thread-local storage of the exe, for its one thread.
//
// GCC on this target keeps every thread_local (the program's own hooks in
// app/, and the C++ runtime's record of the exception in flight) through
// libgcc's emutls, which keeps a copy per thread with winpthreads' keys and
// once-guards: 24 KB of the stripped exe. Every window, timer and hook of
// the program runs on its one thread (the message loop's), and it starts no
// other, so each variable needs one copy: made at its first use, from its
// initial value, and kept for the life of the process. The layout and the
// two entries are libgcc's (emutls.c).
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

struct EmutlsObject {
  std::size_t size;
  std::size_t align;
  void* copy;         // libgcc keeps an index here; this, the one copy
  const void* templ;  // the initial value; none: zeros
};

}  // namespace

extern "C" void* __emutls_get_address(EmutlsObject* object) {
  if (!object->copy) {
    // The C runtime's blocks are 16-byte aligned on x64, which is all these
    // variables ask (pointers, counters, the runtime's small records).
    if (object->align > 16) std::abort();
    // Never freed: it lives as long as the process.
    void* copy = std::malloc(object->size ? object->size : 1);
    if (!copy) std::abort();
    if (object->templ)
      std::memcpy(copy, object->templ, object->size);
    else
      std::memset(copy, 0, object->size);
    object->copy = copy;
  }
  return object->copy;
}

extern "C" void __emutls_register_common(EmutlsObject* object, std::size_t size, std::size_t align,
                                         const void* templ) {
  if (object->size < size) {
    object->size = size;
    object->templ = nullptr;
  }
  if (object->align < align) object->align = align;
  if (templ && size == object->size) object->templ = templ;
}
