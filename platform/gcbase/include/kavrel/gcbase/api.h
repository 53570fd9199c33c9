#pragma once

/// Marks what a library of the SDK exports. Everything else is hidden.
#define KAVREL_API __attribute__((visibility("default")))
