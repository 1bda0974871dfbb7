/*
 * Brings up the global systems a level loads into and takes them down again, with the object's
 * lifetime as the bracket. The object has no fields: what it starts is static state, so a second
 * one alive at the same time would reset the systems under the first. The destructor undoes the
 * constructor's steps in exact reverse order, and in between resets five systems that the
 * constructor does not start.
 */
#include "Tests/Support/Test_LevelSystems.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"

Test_LevelSystems::Test_LevelSystems()
{
	Kelvo_Texture_Management::Initialise();
	Kelvo_Material_System::Initialise();
	Kelvo_Physics_Environment::Reset();
	Kelvo_Environment_System::Initialise();
	Kelvo_Module_System::Reset();
	Kelvo_Sound_System::Initialise();
	Kelvo_Skybox::Initialise();
	Kelvo_StaticCorona_System::Initialise();
	Kelvo_Fragment_System::Initialise();
	// The level's compiled attractors (walls, ledges, wires, grapple points).
	Kelvo_Attractor_System::Initialise();
	// The level's waypoint graph: a level takes one only where none is loaded.
	Kelvo_AI_Navigation_System::Reset();
}

Test_LevelSystems::~Test_LevelSystems()
{
	// Not started above: the templates are cleared first, while the other systems are still up.
	Quor_Gamescene_AnimTemplate_System::Reset();
	Kelvo_AI_Navigation_System::Reset();
	Kelvo_Attractor_System::Shutdown();
	Kelvo_Fragment_System::Shutdown();
	// The reset's form: the handler left empty for a later test that does not start it.
	Kelvo_StaticCorona_System::Reset();
	Kelvo_Skybox::Shutdown();
	Kelvo_Sound_System::Shutdown();
	// The constructor starts none of these four either. They are reset here, before the modules,
	// environment, physics, materials and textures go, so that their contents do not carry over
	// into the next test.
	Kelvo_ModuleReverb_System::Reset();
	Kelvo_GX_SmoothSkinRenderer::Reset();
	Kelvo_AnimTable_System::Reset();
	Kelvo_Animation_System::Reset();
	Kelvo_Module_System::Reset();
	Kelvo_Environment_System::Shutdown();
	Kelvo_Physics_Environment::Reset();
	Kelvo_Material_System::Shutdown();
	Kelvo_Texture_Management::Shutdown();
}
