// The two files of one -xdmf run, cables.h5 and cables.xmf in VTK/, written
// under temporary names beside them and put in place together by commit,
// once every step is written. Until then the pair of an earlier run stays as
// it was (or absent): a run that fails, stops or is killed never leaves a
// half-written pair under the final names, and the temporaries of a killed
// run, and a replacement it left half done, are cleared by the next run.
// Links and other non-regular files (a FIFO, a device) at the final names are
// replaced, never written through or opened; a folder there is refused
// before anything is written. The run holds VTK/ for itself meanwhile, so
// that two runs never clear each other's temporaries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/temporaryFile.h"
#include "results/folderLock.h"
#include "xdmf/hdf5SeriesFile.h"
#include "xdmf/xdmfDocument.h"

namespace kelva {

class xdmfPair {
public:
    static constexpr const char* dataName = "cables.h5";
    static constexpr const char* documentName = "cables.xmf";

    // Clears what earlier runs left and makes the temporaries in folder.
    // Every failure, here and in commit, throws xdmfWriteError naming the
    // final file.
    explicit xdmfPair(const std::string& folder);
    // Removes the temporaries of a pair that was not committed.
    ~xdmfPair();
    xdmfPair(const xdmfPair&) = delete;
    xdmfPair& operator=(const xdmfPair&) = delete;

    hdf5SeriesFile& data() { return *m_data; }
    xdmfDocument& document() { return *m_document; }

    // Closes both files and puts them in place of the earlier pair.
    void commit();

private:
    std::vector<std::string> m_targets;  // in the order of replacement
    folderLock m_lock;
    std::vector<temporaryFile> m_files;
    std::unique_ptr<hdf5SeriesFile> m_data;
    std::unique_ptr<xdmfDocument> m_document;
};

}  // namespace kelva
