#include "xdmf/xdmfPair.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "output/replacementSet.h"
#include "xdmf/xdmfWriteError.h"

namespace kelva {

namespace {

[[noreturn]] void fail(const std::string& path, int error) { throw xdmfWriteError(path, std::strerror(error)); }

// A folder cannot be replaced by a file: refused before the run does any work.
const std::string& refuseFolders(const std::string& folder, const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) fail(target, EISDIR);
    }
    return folder;
}

}  // namespace

xdmfPair::xdmfPair(const std::string& folder)
    : m_targets{folder + "/" + dataName, folder + "/" + documentName},
      m_lock(refuseFolders(folder, m_targets), folderLock::kind::exclusive) {
    const replacementSet pair(m_targets);
    pair.recover();
    m_files = pair.makeTemporaries();
    for (temporaryFile& f : m_files) {
        if (f.error() != 0) fail(f.target(), f.error());
        // Both files are written through their own openings of the name.
        if (const int error = f.closeFile()) fail(f.target(), error);
    }
    m_data = std::make_unique<hdf5SeriesFile>(m_files[0].path(), m_targets[0]);
    m_document = std::make_unique<xdmfDocument>(m_files[1].path(), dataName, m_targets[1]);
}

xdmfPair::~xdmfPair() {
    // The library and the document let go of the files before they are removed.
    m_document.reset();
    m_data.reset();
}

void xdmfPair::commit() {
    m_data->close();
    m_document->close();
    std::string failed;
    if (const int error = replacementSet::commit(m_files, failed)) fail(failed, error);
}

}  // namespace kelva
