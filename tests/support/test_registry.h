#pragma once

// Lets one test executable hold several Qt Test classes: each test file
// registers its class with ZAVOK_TEST(ClassName) and the shared main runs them
// all. "test_x ClassName [qtest options]" runs one class only.
//
// Tests that need a second process (a crash, two writers at once) register a
// child entry with ZAVOK_TEST_CHILD(name, function) and start the test
// executable again with "--child name ARGS...".

#include <QObject>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace testing {

struct Registration
{
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};

inline std::vector<Registration>& registry()
{
    static std::vector<Registration> list;
    return list;
}

struct Registrar
{
    Registrar(const char* name, std::function<std::unique_ptr<QObject>()> make)
    {
        registry().push_back({name, std::move(make)});
    }
};

using ChildEntry = std::function<int(const QStringList& args)>;

inline std::vector<std::pair<const char*, ChildEntry>>& children()
{
    static std::vector<std::pair<const char*, ChildEntry>> list;
    return list;
}

struct ChildRegistrar
{
    ChildRegistrar(const char* name, ChildEntry entry)
    {
        // Two children of one name would run whichever came first.
        for (const auto& child : children()) {
            if (std::strcmp(child.first, name) == 0) {
                std::fprintf(stderr, "two test children named %s\n", name);
                std::abort();
            }
        }
        children().emplace_back(name, std::move(entry));
    }
};

} // namespace testing

#define ZAVOK_TEST(Class)                                                                                    \
    static const testing::Registrar registrar_##Class(#Class, [] { return std::make_unique<Class>(); });

#define ZAVOK_TEST_CHILD(name, function) static const testing::ChildRegistrar child_##name(#name, function);
