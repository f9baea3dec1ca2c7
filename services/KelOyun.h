#pragma once
#include <string>

/// One promoted game of the maker's list.
struct KelOyun {
    std::string name;
    std::string url;
    std::string image;
};
