// The test suites' headers on top of the suite's own: QtTest is large and
// every test file includes it.
#pragma once

#include <velmora_pch.h>

#include <QSignalSpy>
#include <QtTest>
