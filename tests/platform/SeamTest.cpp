/*
 * Checks that a seam hands out a default object until another is installed, and that nested
 * installs are undone in reverse order, each scope bringing back the one around it.
 */
#include "platform/Seam.h"

#include <gtest/gtest.h>

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual int Answer() { return 0; }
};

struct Recorder : Greeter {
    explicit Recorder(int value) : value(value) { }
    int Answer() override { return value; }
    int value;
};

using GreeterSeam = platform::Seam<Greeter>;

TEST(Seam, DefaultsUntilInstalledAndScopesNest)
{
    EXPECT_EQ(GreeterSeam::Get().Answer(), 0);
    // Get always has an object to offer, while Installed tells whether it is only the default.
    EXPECT_EQ(GreeterSeam::Installed(), nullptr);
    Recorder outer(1);
    {
        platform::ScopedInstall<Greeter> installOuter(outer);
        EXPECT_EQ(GreeterSeam::Get().Answer(), 1);
        {
            Recorder inner(2);
            platform::ScopedInstall<Greeter> installInner(inner);
            EXPECT_EQ(GreeterSeam::Get().Answer(), 2);
        }
        EXPECT_EQ(GreeterSeam::Get().Answer(), 1);
    }
    EXPECT_EQ(GreeterSeam::Installed(), nullptr);
    EXPECT_EQ(GreeterSeam::Get().Answer(), 0);
}

}  // namespace
