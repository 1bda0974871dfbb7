#pragma once
// Small gamescene graphs for the AI's gamescene tests: nodes, attractors and links written with the
// gamescene fixture writer and made through the real factory, over the static-message fixture (for
// the nodes' arrival and departure blocks). A link is a straight spline of the given length; its
// position (the widget position the path search estimates from) is given apart.
#include <vector>

#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

class Quor_GamesceneGraphTest : public Kelvo_LocationsTest
{
public:
	typedef Tool_GamesceneWriter G;
	typedef Kelvo_ServerNode_GamesceneNode GNode;
	typedef Kelvo_ServerNode_GamesceneSpline GLink;
	typedef Kelvo_ServerNode_GamesceneAttractor GAttractor;

protected:
	// A gamescene node (or, with bAttractor, an attractor) at the position with its outgoing links.
	static GNode* MakeNode(u32 uGuid, const V& xPosition, const std::vector<u32>& auLinks, u32 uNodeFlags = 0,
						   bool bAttractor = false)
	{
		G::GamesceneNode xNode;
		xNode.m_xNode.m_afPosition[0] = xPosition.x;
		xNode.m_xNode.m_afPosition[1] = xPosition.y;
		xNode.m_xNode.m_afPosition[2] = xPosition.z;
		xNode.m_xNode.m_auSplines = auLinks;
		xNode.m_uFlags = uNodeFlags;
		if (!bAttractor)
			return Make<GNode>(uGuid, GNode::CLASSIFICATION, G::GamesceneNodeRecord(xNode));
		G::Attractor xAttractor;
		xAttractor.m_xNode = xNode;
		return Make<GAttractor>(uGuid, GAttractor::CLASSIFICATION, G::AttractorRecord(xAttractor));
	}
	// A link from the source to the target node of the length, continuing into the follow-on links.
	static GLink* MakeLink(u32 uGuid, u32 uSource, u32 uTarget, f32 fLength, const V& xPosition,
						   const std::vector<u32>& auFollowOns = {}, u32 uLinkFlags = 0, u32 uSplineFlags = 0)
	{
		G::GamesceneSpline xLink;
		xLink.m_xSpline = W::StraightSpline(0.0f, uSource, uTarget);
		xLink.m_xSpline.m_afDistances = {0.0f, fLength, fLength};
		xLink.m_xSpline.m_uFlags = uSplineFlags;
		xLink.m_xSpline.m_xNode.m_afPosition[0] = xPosition.x;
		xLink.m_xSpline.m_xNode.m_afPosition[1] = xPosition.y;
		xLink.m_xSpline.m_xNode.m_afPosition[2] = xPosition.z;
		xLink.m_xSpline.m_xNode.m_auSplines = auFollowOns;
		xLink.m_uFlags = uLinkFlags;
		xLink.m_iCount = 2;
		xLink.m_afTable = {0.0f, 0.0f, 1.0f, 2.0f};
		return Make<GLink>(uGuid, GLink::CLASSIFICATION, G::GamesceneSplineRecord(xLink));
	}
};
