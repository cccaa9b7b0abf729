/*
 * Checks, before any result file is used, that no two cables or bodies would use the same file
 * name. A map records the owner of each file name. The run's own time.dat and setup.txt are
 * claimed first, and every claim also takes the tmp_ name beside it. A second claim by a different
 * owner ends the run, naming both. Cables claim their record and mesh files, and their derived and
 * s-plot files only when printMode is 1.
 */
#include "results/resultNames.h"

#include <map>

#include "bodies/dynamicRigidBody.h"
#include "cable/cable.h"
#include "input/printer.h"
#include "results/resultFileNames.h"

namespace kelva {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

class claims {
public:
    explicit claims(std::string folder) : m_folder(std::move(folder)) {
        // The run's own files; cleaning's copies are tmp_<file>.
        for (const char* file : {"time.dat", "setup.txt"}) m_owner[file] = "the run itself";
    }

    void claim(const std::string& file, const std::string& owner) {
        claimOne(file, owner);
        claimOne("tmp_" + file, owner);  // the copy a cleaning writes beside it
    }

private:
    void claimOne(const std::string& file, const std::string& owner) {
        const auto [at, added] = m_owner.emplace(file, owner);
        // emplace keeps the first owner; a later claim passes only when its owner text is the
        // same.
        if (added || at->second == owner) return;
        printer::fatalMessage("FATAL ERROR: " + at->second + " and " + owner + " would both use the file " +
                              m_folder + "/" + file + ". Rename one of them in setup.txt.");
    }

    std::string m_folder;
    std::map<std::string, std::string> m_owner;
};

void requireUsableName(const std::string& name, const std::string& owner) {
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        printer::fatalMessage("FATAL ERROR: The name of " + owner +
                              " holds a '/' or a zero byte, so its files would not lie in the results folder. "
                              "Rename it in setup.txt.");
}

}  // namespace

void resultNames::check(const std::string& folder, const std::vector<cable*>& cables,
                        const std::vector<dynamicRigidBody*>& bodies) {
    claims files(folder);
    for (const cable* c : cables) {
        const std::string owner = "cable " + quoted(c->keyName());
        requireUsableName(c->outputName(), owner);
        const std::string& name = c->outputName();
        files.claim(resultFileNames::file(name), owner);
        files.claim(resultFileNames::file(resultFileNames::meshStem(name)), owner);
        // Other print modes claim only the record and mesh files.
        if (c->printMode() != 1) continue;
        for (const auto quantity : resultFileNames::derivedQuantities)
            files.claim(resultFileNames::file(resultFileNames::derivedStem(name, quantity)), owner);
        files.claim(resultFileNames::file(resultFileNames::sPlotStem(name)), owner);
    }
    for (const dynamicRigidBody* b : bodies) {
        // A body claims its name plus ".dat" with no suffix, so a body named like a cable's
        // <name>_mesh collides with that cable's mesh file.
        const std::string owner = "rigid body " + quoted(b->name());
        requireUsableName(b->name(), owner);
        files.claim(resultFileNames::file(b->name()), owner);
    }
}

}  // namespace kelva
