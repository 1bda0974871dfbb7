// The console variables of the game's entity classes, registered at each level start (and removed at
// the next reset), in a fixed order.
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ClientEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

// Registers the console variables of the entity classes by running a table of its own, nested
// inside one step of the level start. The macro makes each row from a class name, so the printed
// name and the function called cannot drift apart: Vand_ServerActor_NPC gives
// "Vand_ServerActor_NPC::AddConsoleCommands" and the address of that function. Each name goes back
// through Vand_Game_Core::Report to whoever watches the level.
#define VAND_ENTITY_COMMANDS(Class) {#Class "::AddConsoleCommands", &Class::AddConsoleCommands}

namespace
{
// A new class needs its header above and a row here. Its AddConsoleCommands must be static,
// without arguments, to fit a step. A class that merely inherits the function would run its base's
// a second time under its own name.
const Kelvo_Core::Step s_axEntityCommands[] = {
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_Actor),
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_Player),
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_HandOfZantor),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_PhysicalObject),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_Tovik),
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_Tovik),
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_Jorv),
	VAND_ENTITY_COMMANDS(Vand_Tovik_Tovikball),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_Halda),
	VAND_ENTITY_COMMANDS(Vand_ClientEntity_Halda),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_Player),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_Actor),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_PickupObject),
	VAND_ENTITY_COMMANDS(Quor_Project_Sense_Vision),
	VAND_ENTITY_COMMANDS(Vand_ServerActor_NPC),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_PhysicsObject),
	VAND_ENTITY_COMMANDS(Vand_ServerEntity_Projectile),
};

// Tells the level's observer of each class as it registers.
void Observe(const char* szName) { Vand_Game_Core::Report(szName); }
} // namespace

// The level's observer pointer is private to another source file, so Observe is passed in its
// place and Report does the null check for each name. An observer sees "AddEntityConsoleCommands"
// first, then these 17 names, then the start's next step; GetSteps counts them all as one step.
void Vand_Game_Core_Steps::AddEntityConsoleCommands() { Kelvo_Core::RunSteps(s_axEntityCommands, Observe); }
