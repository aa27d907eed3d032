#pragma once

// Lets one test executable hold several Qt Test classes: each test file
// registers its class with ZAVOK_TEST(ClassName) and the shared main runs them
// all. "test_x ClassName [qtest options]" runs one class only.

#include <QObject>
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

} // namespace testing

#define ZAVOK_TEST(Class)                                                                                    \
    static const testing::Registrar registrar_##Class(#Class, [] { return std::make_unique<Class>(); });
