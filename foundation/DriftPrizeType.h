#pragma once

/// The prize of a rewarded drift chain (stored by value, 0-based).
enum class DriftPrizeType { Perfect, Excellent, Outstanding };
