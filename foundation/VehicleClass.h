#pragma once

/// The class of a car; it keys licences and the technical level tables (stored by value, 0-based).
enum class VehicleClass { Rally2WD, GroupB, Crossover, Rally4WD };
