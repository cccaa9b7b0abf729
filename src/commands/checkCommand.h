// -check as a consumer of the statistics walk: the design check of every line
// of a results folder, made from the figures of -stats (the mean and the
// most probable maximum of -duration), which it runs in the same walk, and
// with -fatigue from the fatigue life of the record. Writes check.dat, prints
// the governing row of every line and, with -strict, ends the run with exit
// code 3 when a line fails.
#pragma once

#include <memory>
#include <string>

#include "commands/walkConsumer.h"
#include "design/designFile.h"

namespace kelva {

class fatigueCommand;
class folderContext;
class statsCommand;

class checkCommand : public walkConsumer {
public:
    // Reads the design file of -check and checks its statements against the
    // commands asked for; ends the run naming what is wrong.
    static designFile designOf(const runOptions& options);
    // The design file checked against the folder's cables too (a line for a
    // cable the system does not have, or a cable without a line), before
    // any command writes.
    static void prepare(folderContext& context);
    checkCommand(const mooringSystem& system, const runOptions& options);
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    void see(const std::vector<const walkConsumer*>& consumers) override;
    int add(const walkSample& sample) override;
    std::string what() const override { return "design check"; }
    void write(const std::string& folder, int count) const override;
    int status() const override { return m_status; }

private:
    designFile m_design;
    std::string m_checked;  // what the header says was checked
    double m_duration;
    bool m_strict;
    const statsCommand* m_stats = nullptr;
    const fatigueCommand* m_fatigue = nullptr;
    mutable int m_status = 0;
};

}  // namespace kelva
