#pragma once
// The systems a level's chunks load into, for tests that load a level without the engine's start-up:
// started as that start-up starts them (textures, materials, the physics environment, the environment,
// the modules, the sound system over the test's disc, the sky box, the static coronas, the fragment
// types, the attractors and the waypoint graph), and stopped at the end as a level reset and the
// shut-down stop them, so that nothing the level made (its sky box's names and objects, its static
// coronas, its fragment types, its waypoint graph and animation templates) outlives the test or is
// drawn by the next one. Made after the test's disc, whose core sounds the sound system loads.
class Test_LevelSystems
{
public:
	Test_LevelSystems();
	~Test_LevelSystems();
	Test_LevelSystems(const Test_LevelSystems&) = delete;
	Test_LevelSystems& operator=(const Test_LevelSystems&) = delete;
};
