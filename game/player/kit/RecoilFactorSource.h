#pragma once
// What the recoil motion reads of the character's recoil build-up (RecoilHelper): the factor divided by
// the recoil control.
namespace Tessaly::Brackwell {

class IRecoilFactorSource {
public:
    virtual ~IRecoilFactorSource() = default;
    virtual float GetCurrentRecoilFactor() const = 0;
};

}  // namespace Tessaly::Brackwell
