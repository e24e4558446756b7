// TweenEase: the ease a settings asset names for a tween. Held as the tween engine's
// ease number until the tween engine's own enum is available here.
#pragma once

using TweenEase = int;
