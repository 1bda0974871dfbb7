/*
 * Joins each engine light twin to the game physics object's twin and decides which half sees a
 * message or a frame first. Two creators are registered in different tables: one keyed by
 * classification for twins born from an update, the other by message number. A message stops at
 * the first half that answers true. The advanced light builds on the destructible one, so its
 * calls run through its own engine light and then the whole destructible chain.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Lights/Vand_ClientEntity_DestructibleLight.h"

#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"

namespace
{
constexpr u16 MSG_ADVANCED_LIGHT_CREATION = 108;

Kelvo_Entity_Client* CreateGameDestructibleLightTwin(const Kelvo_Message* pxMsg)
{
	return Vand_ClientEntity_DestructibleLight::Create(pxMsg);
}
Kelvo_Entity_Client* CreateGameAdvancedLightTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_AdvancedLight::Create(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_DestructibleLight::CLASSIFICATION,
							  CreateGameDestructibleLightTwin);
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsByMessage, MSG_ADVANCED_LIGHT_CREATION,
							  CreateGameAdvancedLightTwin);

// The game physics object's twin names itself a physics object; it is the light.
Vand_ClientEntity_DestructibleLight::Vand_ClientEntity_DestructibleLight() { Classification = CLASSIFICATION; }

Vand_ClientEntity_DestructibleLight::~Vand_ClientEntity_DestructibleLight() = default;

Kelvo_Entity_Client* Vand_ClientEntity_DestructibleLight::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_DestructibleLight, Kelvo_Message_DestructibleLight_ClientUpdate>(pxMsg);
}

bool Vand_ClientEntity_DestructibleLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	// The game part sees a message only when the engine light answers false; one the light has
	// handled goes no further.
	return Kelvo_ClientEntity_DestructibleLight::HandleMessage(pxMsg) || Vand_ClientEntity_PhysicsObject::HandleMessage(pxMsg);
}

void Vand_ClientEntity_DestructibleLight::Update()
{
	Kelvo_ClientEntity_DestructibleLight::Update();
	Kelvo_ClientEntity_PhysicsObject::Update();
}

Vand_ClientEntity_AdvancedLight::Vand_ClientEntity_AdvancedLight() { Classification = CLASSIFICATION; }

Vand_ClientEntity_AdvancedLight::~Vand_ClientEntity_AdvancedLight() = default;

Kelvo_Entity_Client* Vand_ClientEntity_AdvancedLight::Create(const Kelvo_Message* pxMsg)
{
	auto* pxTwin = new Vand_ClientEntity_AdvancedLight();
	// The answer is not looked at: the twin goes to the caller even when no half handled the
	// message.
	pxTwin->HandleMessage(pxMsg);
	return pxTwin;
}

bool Vand_ClientEntity_AdvancedLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	return Kelvo_ClientEntity_AdvancedLight::HandleMessage(pxMsg) || Vand_ClientEntity_DestructibleLight::HandleMessage(pxMsg);
}

void Vand_ClientEntity_AdvancedLight::Update()
{
	Kelvo_ClientEntity_AdvancedLight::Update();
	// This call also brings in the physics object's client update, which the advanced light
	// therefore does not call itself.
	Vand_ClientEntity_DestructibleLight::Update();
}
