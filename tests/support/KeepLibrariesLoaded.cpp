// Test programs never unload a shared library: the GL driver and the video
// library's plugins are opened and closed at run time, and an allocation a
// library keeps after it was unloaded shows in the leak checker's report as
// an "<unknown module>" that no suppression can name. With the libraries
// kept, their leaks carry the library's name, which the suppression file
// (tests/leak-suppressions.txt) matches. The program's own leaks still show.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }
