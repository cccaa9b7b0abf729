// Name-to-object registry shared by every factory that turns a type name from
// the case into a new object (materials, boundary conditions, rigid bodies,
// waves). One registry exists per base class; names are looked up exactly
// (byte-wise, so case-sensitive), and a miss ends the run with the list of the
// names that would have been accepted.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "input/printer.h"

namespace kelva {

template <class Base, class... Args>
class registryFactory {
public:
    using maker = std::unique_ptr<Base> (*)(Args...);
    using registry = std::map<std::string, maker>;

    // Built on first use, so registration from any static initialiser finds it.
    static registry& getRegistry() {
        static registry m_registry;
        return m_registry;
    }

    // The registry once owner::makeRegistry() has filled it. Filled on first use
    // rather than by a static initialiser: one in a static library is dropped
    // when nothing else in its object file is referenced.
    template <class Owner>
    static registry& filledBy() {
        static const bool filled = Owner::makeRegistry();
        (void)filled;
        return getRegistry();
    }

    // A name registered twice keeps the later maker.
    static void registerMaker(const std::string& name, maker fn) { getRegistry()[name] = fn; }

    // The object registered under name, made from args. An unknown name prints
    // missPrefix followed by the name, then the registered names, and exits 1.
    static std::unique_ptr<Base> create(const std::string& missPrefix, const std::string& name, Args... args) {
        const auto& known = getRegistry();
        const auto found = known.find(name);
        if (found == known.end()) reportMiss(missPrefix, name);
        return found->second(args...);
    }

    // The same, in owner's registry once it is filled.
    template <class Owner>
    static std::unique_ptr<Base> create(const std::string& missPrefix, const std::string& name, Args... args) {
        filledBy<Owner>();
        return create(missPrefix, name, args...);
    }

    [[noreturn]] static void reportMiss(const std::string& missPrefix, const std::string& name) {
        std::string text = missPrefix + name + "\nChoices are: ";
        const auto& known = getRegistry();
        for (auto entry = known.rbegin(); entry != known.rend(); ++entry) text += "\n\t" + entry->first;
        printer::fatalMessage(text);
    }
};

// The maker every factory registers: a new T built from the maker's arguments.
template <class Base, class T, class... Args>
struct registryMaker {
    static std::unique_ptr<Base> create(Args... args) { return std::make_unique<T>(args...); }
};

}  // namespace kelva
