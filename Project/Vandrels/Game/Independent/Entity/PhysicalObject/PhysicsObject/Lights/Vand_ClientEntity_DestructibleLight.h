#pragma once
// The client twins of the game's lights: the engine's client lights (photon, corona, strobing and
// fades) joined with the game physics object's twin. Messages go to the engine light first and then
// to the game part; each frame the engine light updates before the engine physics object's client
// update. The destructible light's twin is made by the first client update of a classification-9
// light (its 124-byte update is the light's, not a physics object's); the advanced light's by the
// server's creation message 108.
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_DestructibleLight.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

class Vand_ClientEntity_DestructibleLight : public Vand_ClientEntity_PhysicsObject,
											public virtual Kelvo_ClientEntity_DestructibleLight
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ClientEntity_DestructibleLight::CLASSIFICATION;

	Vand_ClientEntity_DestructibleLight();
	~Vand_ClientEntity_DestructibleLight() override;

	// The client-creation row for classification 9: the twin, handed the message, its model placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
};

class Vand_ClientEntity_AdvancedLight : public Vand_ClientEntity_DestructibleLight, public virtual Kelvo_ClientEntity_AdvancedLight
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ClientEntity_AdvancedLight::CLASSIFICATION;

	Vand_ClientEntity_AdvancedLight();
	~Vand_ClientEntity_AdvancedLight() override;

	// The client-creation row for message 108: the twin, handed the message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
};
