#pragma once

/// Marks what a library of the SDK exports. Everything else is hidden.
#define KAVREL_API __attribute__((visibility("default")))
/// Hides a private class that is nested in an exported one.
#define KAVREL_HIDDEN __attribute__((visibility("hidden")))
