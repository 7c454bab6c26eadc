#pragma once
// Particle files: an emitter's parameters as one JSON object.
//
// Every key is optional except "textureFileName"; numbers are JSON numbers. Times are seconds,
// distances content units, angles degrees (0 right, 90 up the screen), colours 0..1.
//
//   textureFileName            the particle picture. A name without "/" lies beside the
//                              particle file; one with a folder is from the base directory.
//   maxParticles               particles alive at once (100; at most 10000)
//   emissionRate               particles per second (maxParticles / particleLifespan)
//   duration                   seconds of emission, -1 for ever (-1). A finite emitter
//                              removes itself once the last particle has died.
//   particleLifespan, particleLifespanVariance                  (1, 0)
//   speed, speedVariance       units per second                 (100, 0)
//   angle, angleVariance       direction of launch              (90, 0)
//   sourcePositionVariancex, sourcePositionVariancey            spawn spread around the origin
//   gravityx, gravityy         units/s², positive y pulls down  (0, 0)
//   radialAcceleration, radialAccelVariance          away from the origin
//   tangentialAcceleration, tangentialAccelVariance  around it, positive counter-clockwise
//   startColorRed|Green|Blue|Alpha,  startColorVarianceRed|Green|Blue|Alpha   (1, 0)
//   finishColorRed|Green|Blue|Alpha, finishColorVarianceRed|Green|Blue|Alpha  (1, 0)
//   startParticleSize, startParticleSizeVariance    width of a particle       (20, 0)
//   finishParticleSize, finishParticleSizeVariance  (-1: the start size kept)
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance  (0), clockwise
//   blendMode                  "add" or "normal" ("normal"); a blendFuncDestination of 1
//                              (the designer tools' additive pair) also means "add"
//
// Example: {"textureFileName": "star.png", "maxParticles": 40, "duration": 0.3,
//           "particleLifespan": 0.8, "speed": 180, "angleVariance": 180, "blendMode": "add"}
#include <optional>
#include <string>

#include "platform/particles.h"

namespace pf {

// The parameters in a file's text; nothing, with a diagnostic naming the file, when the text
// is not a JSON object, a known key has the wrong type, or the texture is missing.
// `folder` ("resource/particles/") is put before a texture name without "/".
std::optional<EmitterParams> parseEmitterParams(const std::string& text, const std::string& folder,
                                                const std::string& fileForMessages, BaseDir dir = BaseDir::Resource);
// The same read from a file; a missing file gives nothing (with a diagnostic).
std::optional<EmitterParams> loadEmitterParams(const std::string& file, BaseDir dir = BaseDir::Resource);
// An emitting emitter made from a file, inserted into parent; null when the file is missing
// or malformed.
EmitterPtr loadEmitter(Group* parent, const std::string& file, BaseDir dir = BaseDir::Resource);

}  // namespace pf
