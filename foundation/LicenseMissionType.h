#pragma once

/// What a licence course asks for (0-based).
enum class LicenseMissionType { Drive, Brake, Apex, Distance, Race };
