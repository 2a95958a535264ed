/*
 * Opens libraries with dlopen, binding their symbols at once, and finds functions with dlsym.
 */
#include "platform/shared/library.h"

#include <dlfcn.h>

namespace platform {

void* LibraryFunctions::symbol(const char* name) const { return dlsym(library_, name); }

void* open_library(const char* file_name) { return dlopen(file_name, RTLD_NOW | RTLD_LOCAL); }

}  // namespace platform
