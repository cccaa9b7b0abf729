// One statistic fed by the statistics walk: the walk reloads each output
// time once, computes every cable's tensions once and hands them to every
// consumer that was asked for, so that adding a statistic adds a consumer,
// never a second pass over the records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/walkSample.h"

namespace kelva {

class mooringSystem;
class runOptions;
class timeKeeper;
struct casePartial;

class walkConsumer {
public:
    virtual ~walkConsumer() = default;

    // One output time, labelled with the stored time of the record used.
    // sample.tensions[k] holds the tension in N at every point of cable k, in
    // the system's order (as the VTK export writes them). NaN values are left
    // out; returns the first cable (its index) that held one, or -1. Called
    // on the walk's second thread when it has one (walkPipeline), one sample
    // after another: it must not touch the system, which is already reading on.
    virtual int add(const walkSample& sample) = 0;
    // What the NaN warning says the values are left out of.
    virtual std::string what() const = 0;
    // Ends the run, naming the option to blame, when a figure it would write
    // is not a finite number; every consumer is checked before any writes.
    virtual void check() const;
    // Its tables and graphs over `count` output times into `folder` (made
    // when missing), and a line saying so.
    virtual void write(const std::string& folder, int count) const = 0;
    // Its share of a campaign case's partial results; nothing by default.
    virtual void addTo(casePartial& partial) const;
    // Before the walk: every consumer of the run, so that one that judges the
    // figures of others (the design check) can find them; nothing by default.
    virtual void see(const std::vector<const walkConsumer*>& consumers);
    // Before the walk, before see: the output times it will deliver (how
    // many at most, so that a buffer takes no more room than they fill and a
    // set-up that depends on their number can be made; the tolerance and step
    // of the stored times); nothing by default.
    virtual void expect(const timeKeeper& times);
    // After write: the exit code the run ends with on its account (0 by default).
    virtual int status() const;
};

// Makes a consumer for the cables of a built system; a bad option for the
// system's cables ends the run before the walk starts.
using consumerMaker = std::unique_ptr<walkConsumer> (*)(mooringSystem& system, const runOptions& options);

}  // namespace kelva
