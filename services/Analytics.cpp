#include "services/Analytics.h"

// No measurement client is wired: every event is dropped here.
void Analytics::OyunBasladi(const std::string&, const std::string&, const std::string&) {}
void Analytics::OyundanCikti(const std::string&, const std::string&) {}
void Analytics::TrainingBitti(const std::string&, const std::string&) {}
void Analytics::ArenaBitti(const std::string&, const std::string&) {}
void Analytics::LisansBasladi(const std::string&, int) {}
void Analytics::LisansBitti(const std::string&, int, bool, const std::string&, int) {}
void Analytics::KariyerOyunBitti(int, int, const std::string&, bool) {}
