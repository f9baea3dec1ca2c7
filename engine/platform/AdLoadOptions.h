#pragma once
#include <map>
#include <string>
#include <vector>

/// What an ad load asks the network for. The game sends the default request: no targeting,
/// no keywords, no extras.
struct AdLoadOptions {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};
