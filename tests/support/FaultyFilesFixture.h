#pragma once

#include "support/FaultyFileSystem.h"
#include "support/Form1Fixture.h"

// The window over a file system whose queries a test can make fail (see FaultyFileSystem).
class FaultyFilesFixture : public Form1Fixture {
protected:
    FaultyFilesFixture();
    FaultyFileSystem* faults = nullptr;
};
