#pragma once

// The version of both workbenches, as their about boxes show it.
constexpr char WORKBENCH_VERSION[] = "2.0";
