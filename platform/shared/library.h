#pragma once
// A library loaded at run time, the first time one of its functions is
// needed, so that a run that needs none never maps it: a headless game loads
// neither libpng nor zlib. Once loaded it stays loaded to the end.

namespace platform {

// Finds a loaded library's functions by name.
class LibraryFunctions {
public:
    explicit LibraryFunctions(void* library) : library_(library) {}

    template <typename Function>
    void find(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
        found_ = found_ && function != nullptr;
    }
    bool all_found() const { return found_; }

private:
    void* symbol(const char* name) const;

    void* library_;
    bool found_ = true;
};

// The library of that file name (as the dynamic loader finds it), or nullptr.
void* open_library(const char* file_name);

// The functions of Api's library: Api names its file (Api::file_name) and
// finds its functions (api.find_all(LibraryFunctions&)). nullptr when the
// library or any of them is missing. Loaded at the first call.
template <typename Api>
const Api* loaded_library() {
    static const Api* const loaded = []() -> const Api* {
        void* library = open_library(Api::file_name);
        if (library == nullptr) return nullptr;
        static Api api;
        LibraryFunctions functions(library);
        api.find_all(functions);
        return functions.all_found() ? &api : nullptr;
    }();
    return loaded;
}

}  // namespace platform
