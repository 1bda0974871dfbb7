#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

bool Kelvo_ClientCutscene_Actor_Camera::Disable = false;

// The pose goes to the engine's current camera before camera 0 is made current, so with split-screen
// camera 1 current, camera 1 takes the pose and camera 0 the field of view.
void Kelvo_ClientCutscene_Actor_Camera::Update(float fFrameTime)
{
	Kelvo_Cutscene_Actor_Camera::Update(fFrameTime);
	if (Cutscene->m_pxActiveCamera != this || Disable)
		return;
	Kelvo_Camera::SetPosition(Position);
	Kelvo_Camera::SetOrientation(Orientation);
	if (Kelvo_Camera::s_uCameraIndex != 0)
		Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetHorizontalFieldOfView(m_fCurrentFOV, 1.0f);
}
