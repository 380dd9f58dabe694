#pragma once
// The one way a core reaches its host. An interface is a struct of virtual calls,
// each with the default a core needs when nothing is around it (a headless run: drop
// the text, halt nothing, answer "no"). The program installs its implementation once
// at start-up; a test installs a recorder for the length of one scope.

namespace platform {

template <class Interface> class Seam {
public:
    // The installed implementation, or the interface's own defaults.
    static Interface& Get() { return installed ? *installed : Defaults(); }
    static Interface* Installed() { return installed; }
    // Installs an implementation (null: the defaults) and returns the one before.
    static Interface* Install(Interface* implementation)
    {
        Interface* previous = installed;
        installed = implementation;
        return previous;
    }

private:
    static Interface& Defaults()
    {
        static Interface defaults;
        return defaults;
    }
    static inline Interface* installed = nullptr;
};

// Installs an implementation for its scope and puts the previous one back.
template <class Interface> class ScopedInstall {
public:
    explicit ScopedInstall(Interface& implementation)
        : previous(Seam<Interface>::Install(&implementation))
    { }
    ~ScopedInstall() { Seam<Interface>::Install(previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Interface* previous;
};

}  // namespace platform
