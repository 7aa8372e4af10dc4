#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// The one way to reach a program-wide object: the configuration, the
// database module, the shared report, the shown screen and the platform
// seams. A class derives from ProgramWide<Itself> and is reached as
// T::instance(). There are two ways to put an object in place, and both are
// the test seams:
//
// - install() hands over an object for the program to own (main() installs
//   the real platform implementations, a test its doubles) and returns the
//   one it replaces, to be put back later;
// - a Scope publishes an object it does not own while the scope lives (the
//   configuration and the database module publish themselves when made, the
//   control panel publishes the screen it shows). The newest living scope
//   wins; scopes may end in any order; with none left the installed object
//   serves again.
template <typename T>
class ProgramWide
{
public:
    class Scope
    {
    public:
        explicit Scope(T &object)
            : m_object(&object)
        {
            scopes().push_back(this);
        }
        ~Scope() { std::erase(scopes(), this); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        friend class ProgramWide;
        T *m_object;
    };

    // Throws std::logic_error when there is none.
    static T &instance()
    {
        T *object = current();
        if (!object)
            throw std::logic_error(std::string("a program-wide object is used before it was made: ")
                                   + typeid(T).name());
        return *object;
    }

    // The object instance() would return, or nullptr.
    static T *current() { return scopes().empty() ? installedSlot().get() : scopes().back()->m_object; }
    static bool exists() { return current() != nullptr; }

    static std::unique_ptr<T> install(std::unique_ptr<T> object)
    {
        std::swap(installedSlot(), object);
        return object;
    }

protected:
    ProgramWide() = default;
    ~ProgramWide() = default;

private:
    static std::unique_ptr<T> &installedSlot()
    {
        static std::unique_ptr<T> object;
        return object;
    }
    static std::vector<Scope *> &scopes()
    {
        static std::vector<Scope *> living;
        return living;
    }
};
