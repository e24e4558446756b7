// DescribeEngineTypes: registers every engine type that content can name (the content
// format's own types, and the components, assets, records and enums of every engine
// module), then checks that every base registered. The asset database, the app and the
// tests call it; calling it again does nothing more.
#pragma once

namespace engine {

void DescribeEngineTypes();

}  // namespace engine
