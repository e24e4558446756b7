/*
 * Registers the tween player's types with the engine's type registry under the names given here.
 * The work goes in one pass from the engine's tween types through the enums and small value types
 * to the assets, the entries and at last the player. The fields of the types shown here are listed
 * in their own static Describe methods, so this code settles only the names and the order.
 */
#include "game/tweens/tween/TweenPlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenTypes.h"
#include "game/tweens/general/SelectiveVector2.h"
#include "game/tweens/general/SelectiveVector3.h"
#include "game/tweens/tween/DOAnchorMover.h"
#include "game/tweens/tween/DOJumper.h"
#include "game/tweens/tween/DOLookAt.h"
#include "game/tweens/tween/DOMover.h"
#include "game/tweens/tween/DOPather.h"
#include "game/tweens/tween/DOPlayer.h"
#include "game/tweens/tween/DORotator.h"
#include "game/tweens/tween/DOScaler.h"
#include "game/tweens/tween/DOSizeDelta.h"

namespace game {
namespace {

// Enums have no Describe of their own, so their members are listed here by hand. A new enumerator
// needs a line here too.
void DescribeEnums() {
    // The only enum here declared as flags, so one value can combine members, such as ToX with
    // ToZ.
    engine::EnumBuilder<ToType>("ToType")
        .Flags()
        .Member("ToX", ToType::ToX)
        .Member("ToY", ToType::ToY)
        .Member("ToZ", ToType::ToZ);
    engine::EnumBuilder<DOType>("DOType")
        .Member("Default", DOType::Default)
        .Member("Punch", DOType::Punch)
        .Member("Shake", DOType::Shake);
    engine::EnumBuilder<PlayOptions>("PlayOptions")
        .Member("DontPlay", PlayOptions::DontPlay)
        .Member("PlayOnEnabled", PlayOptions::PlayOnEnabled)
        .Member("PlayOnAwake", PlayOptions::PlayOnAwake)
        .Member("PlayOnStart", PlayOptions::PlayOnStart);
    engine::EnumBuilder<KillOptions>("KillOptions")
        .Member("Default", KillOptions::Default)
        .Member("KillDontComplete", KillOptions::KillDontComplete)
        .Member("KillComplete", KillOptions::KillComplete)
        .Member("CompleteWithoutCallbacks", KillOptions::CompleteWithoutCallbacks)
        .Member("CompleteWithCallbacks", KillOptions::CompleteWithCallbacks);
    engine::EnumBuilder<TweenType>("TweenType")
        .Member("Append", TweenType::Append)
        .Member("Join", TweenType::Join)
        .Member("Insert", TweenType::Insert)
        .Member("AppendCallback", TweenType::AppendCallback)
        .Member("InsertCallback", TweenType::InsertCallback)
        .Member("AppendInverval", TweenType::AppendInverval)
        .Member("PrependInterval", TweenType::PrependInterval);
}

}  // namespace

// Each line makes a temporary builder that is gone at the end of its statement, so one type is
// dealt with before the next begins.
void DescribeTweenPlayerTypes() {
    engine::DescribeTweenTypes();
    DescribeEnums();
    engine::TypeBuilder<SelectiveVector2>("SelectiveVector2");
    engine::TypeBuilder<SelectiveVector3>("SelectiveVector3");
    // The base asset goes before the concrete assets, which name it as their base in Describe.
    engine::TypeBuilder<Tween>("Tween");
    engine::TypeBuilder<DOMover>("DOMover");
    engine::TypeBuilder<DORotator>("DORotator");
    engine::TypeBuilder<DOScaler>("DOScaler");
    engine::TypeBuilder<DOJumper>("DOJumper");
    engine::TypeBuilder<DOLookAt>("DOLookAt");
    engine::TypeBuilder<DOPather>("DOPather");
    engine::TypeBuilder<DOAnchorMover>("DOAnchorMover");
    engine::TypeBuilder<DOSizeDelta>("DOSizeDelta");
    // The step record comes before SequenceDOer, which holds a list of them, and DOer before the
    // two entry kinds derived from it.
    engine::TypeBuilder<SequenceTweenData>("SequenceTweenData");
    engine::TypeBuilder<DOer>("DOer");
    engine::TypeBuilder<TweenDOer>("TweenDOer");
    engine::TypeBuilder<SequenceDOer>("SequenceDOer");
    // Last, since its fields are lists of both entry kinds.
    engine::TypeBuilder<DOPlayer>("DOPlayer");
}

}  // namespace game
