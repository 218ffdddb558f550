// The test programs' precompiled headers: the common library headers and the test framework.
#pragma once
#include "CommonHeaders.h"

#include <gtest/gtest.h>
