/*
 * Chooses the G-buffer and composite technique names for an object from its alphatest, glowy, mix,
 * flag and glowkind fields. Both public functions ask one shared table first and add their own
 * default pair when it has no row. The result is a copy, so callers never hold the static rows.
 */
#include "world/techniquepairs.h"

#include "world/entidad3d.h"

namespace {

constexpr int32_t GLOW_LIQUID = 3;
constexpr int32_t GLOW_FIELD = 4;
constexpr int32_t GLOW_CASCADE = 5;

// The rows shared by both kinds of object; null when none applies.
const TTechniquePair* sharedrow(const CEntidad3D& o, bool fieldrow) {
  static const TTechniquePair alphaglow{"GBufferAlphaTestTech", "CompositeStencilAlphaTestTech"};
  static const TTechniquePair alpha{"GBufferAlphaTestTech", "CompositeAlphaTestTech"};
  static const TTechniquePair mixglow{"GBufferMixTech", "CompositeStencilMixTech"};
  static const TTechniquePair flagglow{"GBufferFlagTech", "CompositeStencilFlagTech"};
  static const TTechniquePair field{"GBufferFieldTech", "CompositeFieldTech"};
  static const TTechniquePair liquid{"GBufferLiquidTech", "CompositeLiquidTech"};
  static const TTechniquePair cascade{"GBufferCascadeTech", "CompositeCascadeTech"};
  static const TTechniquePair glow{"GBufferTech", "CompositeStencilTech"};
  static const TTechniquePair mix{"GBufferMixTech", "CompositeMixTech"};
  static const TTechniquePair flag{"GBufferFlagTech", "CompositeFlagTech"};
  // The order of the tests is the priority: alphatest beats mix, mix beats flag, and glowkind
  // counts only for a glowy object with none of the three.
  if (o.alphatest) return o.glowy ? &alphaglow : &alpha;
  if (o.glowy) {
    if (o.mix) return &mixglow;
    if (o.flag) return &flagglow;
    if (fieldrow && o.glowkind == GLOW_FIELD) return &field;
    if (o.glowkind == GLOW_LIQUID) return &liquid;
    if (o.glowkind == GLOW_CASCADE) return &cascade;
    return &glow;
  }
  if (o.mix) return &mix;
  if (o.flag) return &flag;
  return nullptr;
}

}  // namespace

TTechniquePair statictechniques(const CEntidad3D& object) {
  const TTechniquePair* row = sharedrow(object, true);
  return row ? *row : TTechniquePair{"GBufferTech", "CompositeTech"};
}

TTechniquePair controllabletechniques(const CEntidad3D& object) {
  // Without the field row, a glowy object of glowkind 4 falls through to the plain glow pair.
  const TTechniquePair* row = sharedrow(object, false);
  // Unlike the static default, this composite technique is the stencil one even when the object is
  // not glowy.
  return row ? *row : TTechniquePair{"GBufferTech", "CompositeStencilTech"};
}
