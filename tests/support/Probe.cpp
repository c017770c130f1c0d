/*
 * Builds, once each, the type description, the registry and the callback log that the tests of one
 * process share. The registry is filled from the description, and scene files reach the fields by
 * the names given there.
 */
#include "tests/support/Probe.h"

#include "platform/serial/Describe.h"

namespace hex::test {

// The log outlives scenes and tests, so a test must clear it before it reads an order from it.
std::vector<std::string>& Probe::log() {
    static std::vector<std::string> entries;
    return entries;
}

const TypeRegistry& Probe::registry() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        t.add(Probe::type());
        return t;
    }();
    return r;
}

const ComponentType& Probe::type() {
    // Static, so the reference returned below stays valid for the rest of the run.
    static const DescribedType d = Describe<Probe>("Probe")
                                       .field("label", &Probe::label)
                                       .field("count", &Probe::count)
                                       .field("speed", &Probe::speed)
                                       .field("flag", &Probe::flag)
                                       .field("offset", &Probe::offset)
                                       .field("tint", &Probe::tint)
                                       .field("curve", &Probe::curve)
                                       .field("target", &Probe::target)
                                       .field("other", &Probe::other)
                                       .field("prefab", &Probe::prefab)
                                       .field("numbers", &Probe::numbers)
                                       .op("Tick", &Probe::Tick)
                                       .op("Add", &Probe::Add)
                                       .done();
    return d.type;
}

} // namespace hex::test
