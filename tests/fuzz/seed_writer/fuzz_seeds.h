// The fuzz targets' starting inputs, made by the tests' own writers so they follow every change of
// a format: one file per seed, named "<target>/<seed>".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz_seeds {

using Seeds = std::map<std::string, std::vector<uint8_t>>;

// Pictures, keyed archives and texts for the kit's decoders.
void addKitSeeds(Seeds& seeds);
// Region files, resource tables, suggestion lists and data tiles for the engine's readers.
void addEngineSeeds(Seeds& seeds);
// Server answers: place, route, bus-line, notice and bootstrap values; map meta and tile streams.
void addAnswerSeeds(Seeds& seeds);
// Bookmark files as the stores write them.
void addPersonalSeeds(Seeds& seeds);

// Every seed of every target.
Seeds allSeeds();

}  // namespace fuzz_seeds
