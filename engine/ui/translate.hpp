#pragma once
// A change of language on screens already built: every text that shows a message (engine::Text's
// `message`, an input field's placeholder) is shown again in the language of now, in the loaded
// scene and in the persistent one. Texts that components compose themselves (a count, a time
// left) follow at their next refresh.

namespace engine {

class Scene;
class SceneManager;

void retranslate(Scene& scene);
void retranslate(SceneManager& scenes);

}  // namespace engine
