/*
 * Turns a touched collider into its windmill point, testing the tag before searching the parents
 * so that an untagged collider below a point counts as no contact, and registers the point's
 * fields.
 */
#include "game/windmills/WindmillPoint.h"

#include "engine/core/GameObject.h"
#include "game/util/Consts.h"
#include "game/windmills/Windmill.h"

namespace game {

WindmillPoint* WindmillPoint::PointOf(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(Consts::Tags::WINDMILL_POINT)) return nullptr;
    return other.GetComponentInParent<WindmillPoint>();
}

void WindmillPoint::Describe(engine::TypeBuilder<WindmillPoint>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("Id", &WindmillPoint::Id)
        .Field("Collider", &WindmillPoint::Collider)
        .Required()
        .Field("Windmill", &WindmillPoint::Windmill);
}

}  // namespace game
