#pragma once
// The client half of the destructible light (classification 9), the base of the client advanced
// light: it turns each client update (message 90) of its server twin into a photon, the dynamic point
// light of the lighting system, and a corona at the object's place, and removes both once the
// object's health has dropped to 0 or below; a later update with health above 0 brings them back.
//
// Photon colours are in photon units, colour (0 to 255) x brightness / 255 x 0.5; the corona's are
// twice that, capped at 1. A photon keeps the box and box flag of the update that made it. The corona
// is held only by its handle and looked up at each use, so a corona the handler no longer knows is
// passed over.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"

class Kelvo_Photon;
struct Kelvo_Message_DestructibleLight_ClientUpdate;

class Kelvo_ClientEntity_DestructibleLight : public virtual Kelvo_ClientEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 9;
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 MSG_CLIENT_UPDATE = 90;

	// Takes the pending client GUID; no photon, no corona; on the updateable list.
	Kelvo_ClientEntity_DestructibleLight();
	// Destroys the photon and the corona.
	~Kelvo_ClientEntity_DestructibleLight() override;

	// Message 90 (true, also without a payload or with one shorter than the update); false for any
	// other.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// At a health of 0 or below the photon and the corona go.
	void Update() override;
	// The corona part of an update: without the corona bit the corona goes; otherwise it is made when
	// missing, placed and given radius, texture, fading and colour.
	void UpdateCorona(const Kelvo_Message_DestructibleLight_ClientUpdate* pxData);
	// The photon's colour (photon units) and the corona's, twice it capped at 1.
	void SetPhotonAndCoronaColour(f32 fR, f32 fG, f32 fB);

	// Photon units of a colour at a brightness.
	static f32 PhotonUnits(f32 fBrightness) { return fBrightness / 255.0f * 0.5f; }

	Kelvo_Photon* m_pxPhoton = nullptr; // the photon system's
	s32 m_iCoronaHandle = -1;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_DestructibleLight> s_xDestructibleLightList;

protected:
	// The photon, made at the update's place with its range, colour, box flag and box; null when the
	// photon system has none.
	Kelvo_Photon* CreatePhoton(const Kelvo_Message_DestructibleLight_ClientUpdate& rxData);
	void DestroyPhotonAndCorona();
};
