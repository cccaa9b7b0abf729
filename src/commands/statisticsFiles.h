// How a statistics command writes its files: the folder, the table of the
// cable ends of all cables, and per cable <cable><suffix>.dat and .svg, each
// through the one safe writer.
#pragma once

#include <string>
#include <vector>

#include "output/outputFile.h"

namespace kelva {

class statisticsFiles {
public:
    // One level; an existing folder is fine, and one that could not be made
    // shows when the first file in it is written.
    static void makeFolder(const std::string& folder);

    template <class graph, class statistics>
    static void write(const std::string& folder, const std::string& endTable, const std::string& suffix,
                      const std::vector<statistics>& perCable) {
        writeTables(folder, endTable, suffix, perCable, [&](const statistics& s) {
            graph(s).write(folder + "/" + s.cableName() + suffix + ".svg");
        });
    }

    // The tables, with the other files of each cable written by alsoWrite(s).
    template <class statistics, class writer>
    static void writeTables(const std::string& folder, const std::string& endTable, const std::string& suffix,
                            const std::vector<statistics>& perCable, const writer& alsoWrite) {
        makeFolder(folder);
        outputFile ends(folder + "/" + endTable);
        statistics::writeEndHeader(ends.stream(), perCable);
        for (const statistics& s : perCable) {
            outputFile::write(folder + "/" + s.cableName() + suffix + ".dat",
                              [&](std::ostream& out) { s.writeTable(out); });
            alsoWrite(s);
            s.writeEndRows(ends.stream());
        }
        ends.commit();
    }
};

}  // namespace kelva
