// A point where cable ends meet each other, a boundary condition or a rigid
// body. Per space direction it couples its attachments through three constant
// maps (positions and velocities, tangents, tensions and moments): it gathers
// the end values of every attachment, combines them and hands each attachment
// its share back. Holds references into the mooring system's object lists and
// owns none of them.
#pragma once

#include <vector>

namespace kelva {

class boundaryCondition;
class cable;
class dynamicRigidBody;
class vertexMap;

class vertex {
public:
    // Attaches the first condition and the first body that name the vertex and
    // every cable with an end there, then builds the maps.
    vertex(int number, const std::vector<boundaryCondition*>& bcs, const std::vector<cable*>& cables,
           const std::vector<dynamicRigidBody*>& bodies);

    // Decides the connection type per direction, sizes the vectors and builds the maps.
    void updateConnectionMaps();
    void collectValues();
    void projectValues();
    // Positions, tangents and velocities: gather, combine, hand back.
    void updaterqv();
    // Tensions and moments: gather, combine, hand back.
    void updateT();
    // Places the cable ends (and a body's master vertex) at a listed location of dim coordinates.
    void setPosition(const double* location);

    int number() const { return m_number; }
    int dim() const { return m_dim; }
    int nBC() const { return m_nBC; }
    int nBody() const { return m_nBody; }
    int nCable() const { return m_nCable; }
    int attachments() const { return m_nBC + m_nBody + m_nCable; }
    bool connected() const { return m_connected; }
    const boundaryCondition* condition() const { return m_bc; }
    const dynamicRigidBody* body() const { return m_body; }
    const std::vector<cable*>& cables() const { return m_cables; }
    const std::vector<int>& connectionType() const { return m_connectionType; }
    const std::vector<int>& rotationType() const { return m_rotationType; }
    const std::vector<double>& r() const { return m_r; }
    const std::vector<double>& q() const { return m_q; }
    const std::vector<double>& v() const { return m_v; }
    const std::vector<double>& forces() const { return m_forces; }
    const std::vector<double>& rProj() const { return m_rProj; }
    const std::vector<double>& qProj() const { return m_qProj; }
    const std::vector<double>& vProj() const { return m_vProj; }
    const std::vector<double>& forcesProj() const { return m_forcesProj; }
    const std::vector<double>& mapRV() const { return m_mapRV; }
    const std::vector<double>& mapQ() const { return m_mapQ; }
    const std::vector<double>& mapTM() const { return m_mapTM; }

private:
    void attach(const std::vector<boundaryCondition*>& bcs, const std::vector<cable*>& cables,
                const std::vector<dynamicRigidBody*>& bodies);
    // false when nothing is attached: the maps are then left empty.
    bool decideConnectionTypes();
    void sizeVectors();
    void mapPrescribedPosition(int K);
    void mapPrescribedForce(int K);
    void mapJunction(int K);
    void mapClampedRotation(int K);

    // Index of direction K of attachment k in r, q, v, and of its tension and moment in forces.
    int a(int k, int K) const { return k * m_dim + K; }
    int t(int k, int K) const { return 2 * m_dim * k + K; }
    int m(int k, int K) const { return 2 * m_dim * k + m_dim + K; }
    double& RV(int i, int j) { return m_mapRV[i * attachments() * m_dim + j]; }
    double& Q(int i, int j) { return m_mapQ[i * attachments() * m_dim + j]; }
    double& TM(int i, int j) { return m_mapTM[i * 2 * attachments() * m_dim + j]; }
    // Attachment number of the first cable.
    int firstCable() const { return m_nBC + m_nBody; }

    int m_number = 0;
    int m_dim = 3;
    int m_nBC = 0;
    int m_nBody = 0;
    int m_nCable = 0;
    boundaryCondition* m_bc = nullptr;
    std::vector<cable*> m_cables;
    dynamicRigidBody* m_body = nullptr;
    std::vector<vertexMap*> m_bodyMaps;
    std::vector<double> m_r;
    std::vector<double> m_v;
    std::vector<double> m_q;
    std::vector<double> m_forces;
    std::vector<double> m_rProj;
    std::vector<double> m_vProj;
    std::vector<double> m_qProj;
    std::vector<double> m_forcesProj;
    std::vector<double> m_mapRV;
    std::vector<double> m_mapQ;
    std::vector<double> m_mapTM;
    std::vector<int> m_connectionType;
    std::vector<int> m_rotationType;
    bool m_connected = false;
};

}  // namespace kelva
