#pragma once
// The first character's soft ball: 43 particles, one for the ball model's root bone and 42 on its
// surface (the vertices of a once-subdivided icosahedron), carried with the character each drawn
// frame, relaxing towards their rest shape, bulging near the ground and flattening under a slam's
// squash, and kept out of the static world by rays from the centre. Its particles pose the model's
// bones. The ball has no body and no effect on the game beyond its floor point and its model.
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"

class Kelvo_Animation;

// A set of particle positions, one array each, sized once.
struct Vand_Tovik_Tovikball_Control
{
	Kelvo_Vector_3* m_pxPositions = nullptr;			// rest positions in the ball's frame
	Kelvo_Vector_3* m_pxTransformedPositions = nullptr; // carried into the world this step
};
struct Vand_Tovik_Tovikball_Bones
{
	Kelvo_Vector_3* m_pxLastPositions = nullptr;	   // ball's frame, previous step
	Kelvo_Vector_3* m_pxPositions = nullptr;		   // ball's frame, relative to the centre
	Kelvo_Vector_3* m_pxLastWSPositions = nullptr;	   // world, previous step
	Kelvo_Vector_3* m_pxWSPositions = nullptr;		   // world, now
	Kelvo_Vector_3* m_pxForces = nullptr;			   // displacement of this step
	Kelvo_Vector_3* m_pxPreviousWSPositions = nullptr; // world, at the start of this frame
};
struct Vand_Tovik_Tovikball_Transform
{
	Kelvo_Quat m_localFrameOrientation{0.0f, 0.0f, 0.0f, 1.0f};
	Kelvo_Vector_3 m_localFramePosition{0.0f, 0.0f, 0.0f};
};

class Vand_Tovik_Tovikball
{
public:
	static constexpr u32 kuNumParticles = 43;
	static constexpr u32 kuNumSprings = 120;
	static constexpr u32 kuNumFaces = 80;
	static constexpr u32 kuNumAttachments = 5;
	static constexpr f32 kfNominalRadius = 0.8f;
	// The surface springs and triangles by particle number.
	static const u8 g_aaucEdges[kuNumSprings][2];
	static const u8 g_aaucFaces[kuNumFaces][3];

	// The ball model of the hash and its attachments. A model missing, or whose skin has fewer than 43
	// bones, gives a ball that is not valid: it has no particles and draws nothing.
	explicit Vand_Tovik_Tovikball(u32 uModelHash);
	virtual ~Vand_Tovik_Tovikball();
	Vand_Tovik_Tovikball(const Vand_Tovik_Tovikball&) = delete;
	Vand_Tovik_Tovikball& operator=(const Vand_Tovik_Tovikball&) = delete;

	// Steps the particles once for this frame (none with a zero game-time slice) at the character's
	// place and orientation, skipping its own entity in the rays, poses the model's bones from them
	// and draws the skin ("TovikBall.RenderSkin") 0.05 above the place. Squash 0 to 1.
	virtual void Render(Kelvo_Vector_3 xPosition, Kelvo_Matrix_3x3 xOrientation, u32 uGuid, f32 fSquash);

	bool IsValid() const { return m_xControl.m_pxPositions != nullptr; }
	// The point the last downward ray hit (its origin moved down by the hit distance).
	Kelvo_Vector_3 GetFloorPosition() const;
	void SetPosition(const Kelvo_Vector_3& xPosition) { m_transform.m_localFramePosition = xPosition; }

	// Registers "TovikBall.RenderSprings", "RenderRadials", "RenderSkin" and "UseEnvCache" at their
	// defaults, removed at the next reset.
	static void AddConsoleCommands();
	static bool s_bRenderSprings, s_bRenderRadials, s_bRenderSkin, s_bUseEnvCache;
	// A model of too few bones is reported once a level.
	static bool s_bReportedTooFewBones;

	// The particle system (public for the character's queries and the tests).
	u32 m_uFirstCollisionBone = 0;
	f32 m_fRadius = 0.0f;
	Vand_Tovik_Tovikball_Control m_xControl;
	Vand_Tovik_Tovikball_Bones m_xBones;
	f32* m_pxSpringLengths = nullptr;
	Kelvo_Vector_3* m_pxFaceNormals = nullptr;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xOrientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
	Kelvo_Vector_3 m_xLastPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xLastOrientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
	Kelvo_Vector_3 m_xNormalOfGround{0.0f, -1.0f, 0.0f};
	Kelvo_LOS_OutputData m_xDownwardLOS{};
	Kelvo_Vector_3 m_xDownwardLOSOrigin{0.0f, 0.0f, 0.0f};
	u32 m_uGuidToRender = 0;
	Vand_Tovik_Tovikball_Transform m_transform;
	f32 m_frameTime = 0.0f;
	Kelvo_Animation* m_pxTovikballAnimation = nullptr;
	Kelvo_Animation* m_pxAttachmentAnimation[kuNumAttachments] = {};
	u32 m_auAttachmentIDs[kuNumAttachments] = {};
	Kelvo_Physics_EnvironmentCache m_xEnvironmentCache;
	bool m_bFirstFrame = true;

	// The steps of Render, in order.
	void SetFrameTime(f32 fTime) { m_frameTime = fTime; }
	void ClearForces();
	void ApplyTransform(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition);
	void SetDownwardLOS();
	void ConstructFaceNormals();
	void Velocity(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition);
	void ApplyForces(f32 fTime, f32 fSquash);
	void IntegrateVerlet(const Kelvo_Matrix_3x3& xRotation);
	void Constrain(f32 fTime, f32 fSquash);
	void Collide(const Kelvo_Vector_3& xCentre, Kelvo_Vector_3* pxPositions, f32 fSquash);
	// The nearest front-side hit of the ray on a cached face within the maximum, or the maximum.
	f32 TestAgainstEnvCache(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, f32 fMaximum) const;

private:
	void Create(f32 fRadius, const Kelvo_Vector_3* pxRestPositions);
	void FreeArrays();
	void StepParticles(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition, f32 fTime, f32 fSquash);
	void DrawDebugLines(const Kelvo_Vector_3& xPosition) const;
	// The model's 43 bones from the particles, marked as this frame's pose.
	void PoseSkin();
};
